#pragma once
#include <string>

// A large data file for timing the lists: invoices with their lines, clients and products,
// made from the delivered schema and rows. The default is the register the start is timed
// on: 100,000 invoices with 3 lines each, 10,000 clients and 10,000 products.
struct BigDataSize {
    int invoices = 100000;
    int linesPerInvoice = 3;
    int clients = 10000;
    int products = 10000;
};

// Creates the data file `path` (which must not exist). False with `error` on failure.
bool MakeBigData(const std::string& path, const BigDataSize& size, std::string* error);

// A data file of `size` in a new temporary folder, removed with the object; the run is
// aborted (saying why) when it cannot be made.
class BenchDataFile;
const BenchDataFile& BigDataFile(const BigDataSize& size);
