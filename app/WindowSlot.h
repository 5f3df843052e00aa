#pragma once

class BWindow;

// The last window opened of one kind, for the check that keeps a kind single. The
// remembered window destroys itself when it closes, so the pointer may dangle: it is
// only ever looked up in the application's registry of live windows, and dereferenced
// only when that registry still has it.
class WindowSlot {
public:
    // viewName: the internal name of the background view of that kind of window.
    explicit WindowSlot(const char* viewName);

    // True when the remembered window still exists and holds a view named viewName.
    bool IsOpen() const;
    // The remembered window when IsOpen(), else null.
    BWindow* Window() const;
    void Remember(BWindow* window) { fWindow = window; }

private:
    const char* fViewName;
    BWindow* fWindow = nullptr;
};
