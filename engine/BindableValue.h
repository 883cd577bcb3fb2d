#pragma once

#include <QVariant>

// A value as it may be bound: a text with a lone UTF-16 surrogate gets
// U+FFFD for that half only (the engine's conversion would otherwise take
// the next character with it). Every bound value passes here, whichever
// way it reaches the engine.
QVariant BindableValue(const QVariant &value);
