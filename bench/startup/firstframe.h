#pragma once

class QWidget;

// Once the window has painted its first frame, prints one line with the process's peak
// resident memory (KiB), then ends the process at once.
void report_first_frame(QWidget *window);
