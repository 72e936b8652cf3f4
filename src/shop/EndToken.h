#pragma once
// Polled by the work it belongs to: once ended, that work stops at its next check.

struct EndToken {
    bool IsEnd = false;
    void End() { IsEnd = true; }
};
