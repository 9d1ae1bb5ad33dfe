#pragma once
// The loop the interpreter benchmarks run: "when green flag clicked, repeat N: change v by 1",
// as a program of Tarvik blocks, with an app that drops what the program would send.
#include <QString>
#include <QVariantList>

#include "interpreter/CodingApp.h"
#include "program/Block.h"
#include "program/ProgramObj.h"
#include "program/Specs.h"

class SilentApp final : public CodingApp {
public:
    void sendData(const QString&) override {}
};

inline Block* rowBlock(const QString& op, const QVariantList& values) {
    const BlockSpec* row = Specs::specForOp(Specs::commands_Tarvik(), op);
    auto* b = new Block(*row, Specs::blockColor(row->category));
    for (int i = 0; i < values.size(); ++i) b->setArg(i, values[i]);
    return b;
}

// Adds the counting loop of `iterations` passes to `program`.
inline void addCountingLoop(ProgramObj& program, int iterations) {
    Block* hat = rowBlock(QStringLiteral("whenGreenFlag"), {});
    Block* loop = rowBlock(QStringLiteral("doRepeat"), {QString::number(iterations)});
    loop->insertBlockSub1(rowBlock(Specs::CHANGE_VAR, {QStringLiteral("v"), QStringLiteral("1")}));
    hat->insertBlock(loop);
    program.scripts << hat;
}
