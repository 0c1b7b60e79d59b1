#pragma once

#include "skinedit.h"

#include <QFont>

/// How long a control's hint stays up.
constexpr int skinHintDuration = 25000;

/// The bold face of the skin's text lines, `pixels` high.
inline QFont skinBoldFont(int pixels)
{
    QFont font;
    // Tahoma where installed (fonts-wine ships a compatible one), else a close sans.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans")});
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

/// A line of small text the user reads but does not type into: centred at the top, and
/// focused only by a click (so it can be copied from).
inline void makeTextLine(SkinEdit *line)
{
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::ClickFocus);
}
