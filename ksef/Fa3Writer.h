#pragma once
#include <string>

#include "ksef/Fa3Document.h"

// Writes a decided invoice (Fa3Builder::Decide) as an FA(3) file. It checks nothing: every
// text is already what FA(3) takes, every amount already summed; it only escapes. Pure.
class Fa3Writer {
public:
    // Naglowek and Podmiot1: the same for every invoice of one seller on one run, so a
    // caller writing many invoices makes it once.
    static std::string Prefix(const Fa3Party& seller, const std::string& createdAt);
    // The whole document, its Naglowek and Podmiot1 being prefix.
    static std::string Write(const Fa3Document& document, const std::string& prefix);
};
