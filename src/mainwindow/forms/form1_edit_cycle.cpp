#include "mainwindow/forms/form1.h"

namespace tavri {

void Form1::ConnectEditCycle() {}

void Form1::CheckLast() {}

}  // namespace tavri
