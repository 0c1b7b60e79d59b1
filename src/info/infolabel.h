#pragma once

#include "clicktracker.h"

#include <QLabel>
#include <QUrl>

namespace info {

/// A one-line label of the info window: transparent, plain text drawn from its top-left
/// corner, sized to its text. A text label reports presses and clicks; a link label is
/// blue and underlined, turns red under the pointer and reports clicks only.
class InfoLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Kind { Text, Link };

    InfoLabel(const QString &name, Kind kind, int pixelSize, QWidget *parent);

    /// New text; the label fits itself to it.
    void setCaption(const QString &text);
    /// Left, top and first extent. The label still grows to show its whole text, as
    /// the pixel widths of the available fonts differ.
    void setBounds(int left, int top, int width, int height);

    void setLink(const QUrl &url) { m_link = url; }
    [[nodiscard]] const QUrl &link() const { return m_link; }
    [[nodiscard]] Kind kind() const { return m_kind; }

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, QPoint pos);
    /// The pointer moved while a button was held after a press on this label; `globalPos`
    /// is where the event put it on the screen.
    void mouseDragged(QPoint globalPos, Qt::MouseButtons buttons);
    /// Left button pressed and released over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setTextColour(const QColor &colour);

    Kind m_kind;
    QUrl m_link;
    ClickTracker m_click;
};

} // namespace info
