#pragma once
// The document's busy flag. It is shared with the solver's worker thread through a
// reference-counted cell, so a worker that ends after the document is gone writes to
// the cell and never to freed memory.

#include <atomic>
#include <memory>

class CBusyFlag {
public:
    CBusyFlag() : m_cell(std::make_shared<std::atomic<int>>(0)) {}
    CBusyFlag(const CBusyFlag&) = delete;
    CBusyFlag& operator=(const CBusyFlag&) = delete;

    bool IsSet() const { return m_cell->load() != 0; }
    operator bool() const { return IsSet(); }
    void Set() { m_cell->store(1); }
    void Clear() { m_cell->store(0); }
    // Sets the flag when it is clear; false when another command holds it.
    bool TrySet() {
        int expected = 0;
        return m_cell->compare_exchange_strong(expected, 1);
    }
    // The cell itself, for a worker that clears the flag when it ends.
    std::shared_ptr<std::atomic<int>> Share() const { return m_cell; }

private:
    std::shared_ptr<std::atomic<int>> m_cell;
};

// Holds the flag for the scope of a long command; does nothing when it is already held.
class CBusyGuard {
public:
    explicit CBusyGuard(CBusyFlag& flag) : m_flag(flag), m_acquired(flag.TrySet()) {}
    ~CBusyGuard() {
        if (m_acquired)
            m_flag.Clear();
    }
    CBusyGuard(const CBusyGuard&) = delete;
    CBusyGuard& operator=(const CBusyGuard&) = delete;
    bool Acquired() const { return m_acquired; }

private:
    CBusyFlag& m_flag;
    bool m_acquired;
};
