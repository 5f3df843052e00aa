#pragma once
#include <cstdint>
#include <string>

#include "ksef/Fa3Builder.h"

class dbSQL;

// The FA(3) document of one stored invoice, read from an open data file through the same
// reader and builder as kolvex-ksef: what gets sent is what the export writes, and a
// window runs the same checks. Reads only; prints nothing; one instance per thread (it
// uses the caller's connection).
//
//   Fa3Builder::Options options = Fa3Builder::Options::At(std::time(nullptr));
//   options.zwBasis = ...;
//   std::string xml, reason;
//   if (!Fa3Export(db, options).Build(id, &xml, &reason)) show(reason);
class Fa3Export {
public:
    Fa3Export(dbSQL& db, const Fa3Builder::Options& options) : fDb(db), fOptions(options) {}

    // True and the UTF-8 document in xml; false and a one-line reason (Polish) otherwise:
    // no such invoice, a query that failed, or why FA(3) cannot carry it. xml is then
    // untouched. The company data is read afresh on every call.
    bool Build(int64_t id, std::string* xml, std::string* reason) const;

private:
    dbSQL& fDb;
    Fa3Builder::Options fOptions;
};
