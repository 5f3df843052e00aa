#pragma once
#include <string>

// A large data file for timing the start: 100,000 invoices with 3 lines each, 10,000
// clients and 10,000 products, made from the delivered schema and rows.
struct BigDataSize {
    int invoices = 100000;
    int linesPerInvoice = 3;
    int clients = 10000;
    int products = 10000;
};

// Creates the data file `path` (which must not exist). False with `error` on failure.
bool MakeBigData(const std::string& path, const BigDataSize& size, std::string* error);
