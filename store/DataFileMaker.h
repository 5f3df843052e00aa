#pragma once
#include <string>

// Makes new data files: the schema of store/schema.sql with the delivered rows (company
// row 1 with empty texts, the payment terms, VAT rates and units the user starts with),
// and the program's additions (DataMigration), in WAL journal mode. Used by the
// kolvex-mkdata tool and by tests for fresh files.
class DataFileMaker {
public:
    // Creates the data file `path`. Refuses (false, `error` says why) when anything
    // exists at `path` or its folder is missing; never touches an existing file. A file
    // left half-made by a failure is removed.
    static bool Create(const std::string& path, std::string* error);

    // The schema text built into the program.
    static const char* Schema();
};
