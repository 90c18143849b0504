#pragma once

#include <QtGlobal>

// A picture decoded when the program is built, as the window shows it: this header, then the
// pixels row after row exactly as a QImage of that format holds them, four bytes a pixel. The
// window shows it from the program's own pages: nothing to decode, copy or allocate at start-up.
struct DecodedPictureHeader {
    static constexpr quint32 Signature = 0x31584950; // "PIX1"

    quint32 signature = Signature;
    quint32 width = 0;
    quint32 height = 0;
    quint32 format = 0; // a QImage::Format with four bytes a pixel
};
static_assert(sizeof(DecodedPictureHeader) == 16, "the pixels that follow stay 16-byte aligned");
