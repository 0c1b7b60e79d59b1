#pragma once

#include "settingsfile.h"

#include <QByteArray>
#include <QObject>

#include <functional>

class QTimer;

/// Keeps the settings file in step with the window while the timer runs, so that an end
/// that skips the close (the X server going away, a kill) loses nothing.
///
/// A change asks for a write a moment later: a drag, or several changes close together,
/// write once. A write happens only when the contents differ from those last written (or
/// read at start), so a file nobody changed is never touched.
class SettingsSaver : public QObject
{
    Q_OBJECT
public:
    using Contents = std::function<QByteArray()>;

    /// How long a change waits for others before it is written.
    static constexpr int delayMs = 300;

    /// `contents` gives the file's text as the window stands now.
    SettingsSaver(core::SettingsLocation location, Contents contents, QObject *parent);

    /// What the file holds already as far as the program knows; changes count from here.
    void setSaved(const QByteArray &contents) { m_saved = contents; }

public Q_SLOTS:
    /// Something the file keeps may have changed.
    void changed();
    /// Writes at once, if anything changed since the last write.
    void saveIfChanged();
    /// Writes at once, whatever the file holds.
    void save();

private:
    void write(const QByteArray &contents);

    core::SettingsLocation m_location;
    Contents m_contents;
    QByteArray m_saved;
    QTimer *m_timer;
};
