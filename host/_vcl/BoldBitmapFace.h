#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The bold weight of a bitmap face that comes without one (the MS Sans Serif replica has only
// its regular strikes), drawn the way the suite's screens were always drawn in bold with such
// faces: every glyph overstruck one pixel to its right, so that each stem is two pixels wide,
// and one pixel wider in its advance. Qt never emboldens a face that has no outlines, nor
// does it take fontconfig's request to: without this, bold text on that face looks regular.
namespace BoldBitmapFace {

// One font in BDF form for each bitmap size of the face in `fontFile`, with the face's family
// name and the weight "Bold", ready for QFontDatabase::addApplicationFontFromData. Empty when
// the file is no bitmap face or cannot be read.
QList<QByteArray> Derive(const QString& fontFile);

} // namespace BoldBitmapFace
