#pragma once
#include <string>

// A fresh data file (the delivered schema and rows) in a temporary folder, used by every
// connection the program opens while the object lives.
class DataFileFixture {
public:
    DataFileFixture();
    ~DataFileFixture(); // forgets the override and removes the folder
    DataFileFixture(const DataFileFixture&) = delete;
    DataFileFixture& operator=(const DataFileFixture&) = delete;

    const std::string& Path() const { return fPath; }
    // Runs SQL on the file with a connection of its own; fails the test on an error.
    void Exec(const std::string& sql) const;
    // The first cell of the first row of a query ("" for none or NULL).
    std::string Scalar(const std::string& sql) const;

    // Makes the windows use a file that does not exist.
    void PointAtMissingFile();

private:
    std::string fFolder;
    std::string fPath;
};
