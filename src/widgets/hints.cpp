/*
 * Sets the tool tip colours and the wake-up delay for the whole application, the delay through a
 * proxy style that answers this one hint and passes the others on.
 */
#include "hints.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QToolTip>

namespace {

constexpr int hintDelayMs = 400;

class HintStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return hintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void applyHintSettings()
{
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, Qt::white);
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);
    // Asking the current style for its delay shows whether the proxy is in place already, so a
    // second call does not install another. QApplication takes ownership of the style.
    if (QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) != hintDelayMs)
        QApplication::setStyle(new HintStyle);
}
