#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads a device to its end but never more than limit + 1 bytes, so a caller tells "too large"
// from "whole" without holding more; memory grows with what is actually read (a pipe or a
// device has no size to check beforehand).
QByteArray ReadAtMost(QIODevice &device, qint64 limit);
