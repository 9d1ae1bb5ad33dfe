#pragma once
// A block read aloud: its row's labels with the values of its slots, in the row's order, the
// commas of the row kept as phrase breaks ("Move forward, speed 200, for 1 sec"). A reporter in
// a slot is read in its place in the same way; pictures are left out.

#include <QString>

class Block;

class BlockReading {
public:
    static QString of(const Block* block);
};
