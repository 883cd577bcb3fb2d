#pragma once

// The message boxes of a benchmark run: none is expected while a step is
// measured, so the first one shown is kept for the step to fail on.

#include <QString>

namespace BenchBoxes {

// Answers every box with answer and keeps the first one's routine and text
// in *first. Boxes of the routine passed (a note that waits for nobody, say)
// are answered without being kept.
void catchFirst(QString *first, int answer, const QString &passed = QString());

}
