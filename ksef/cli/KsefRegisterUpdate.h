#pragma once
#include <cstdio>
#include <vector>

#include "ksef/cli/KsefCommandLine.h"

// For kolvex-ksef status and upo: what the register cannot say by itself (an invoice sent
// whose end is not known yet, an accepted one without its UPO) asked of KSeF, logged in
// as KsefLoginSource says, and written into the register; nothing is sent. Without such
// invoices nothing goes to KSeF.
class KsefRegisterUpdate {
public:
    // The invoices of ids (every one when empty) whose record is unfinished in the
    // environment of arguments. False (said on err) when asking KSeF failed.
    static bool Run(const KsefCommandLine::Arguments& arguments, const KsefCommandLine::Context& context, FILE* in,
                    FILE* err);
};
