#pragma once
#include <string>

// What the data file's engine says, as the user is told it: a Polish sentence for the
// engine's result code, with the engine's own text kept below it for whoever helps
// ("database or disk is full" becomes "Brak miejsca na dysku…"). A refusal of the
// file's own triggers (a final invoice) is Polish already and stays as it is.
class EngineMessage {
public:
    static std::string Polish(int code, const std::string& engineText);
};
