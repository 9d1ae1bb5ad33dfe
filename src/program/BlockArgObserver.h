#pragma once
// What a slot tells the figure that shows it: its value or shown text changed, so the figure
// measures again. A slot owns its observer and deletes it with itself; an observer that goes
// first clears the slot's pointer (BlockArg::setObserver(nullptr)).

class BlockArgObserver {
public:
    virtual ~BlockArgObserver() = default;

    // The slot's value, shown text or colour changed.
    virtual void measure() = 0;
};
