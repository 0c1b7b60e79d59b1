#include "settingssaver.h"

#include <QTimer>

#include <utility>

SettingsSaver::SettingsSaver(core::SettingsLocation location, Contents contents, QObject *parent)
    : QObject(parent)
    , m_location(std::move(location))
    , m_contents(std::move(contents))
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("settingsSaver"));
    m_timer->setObjectName(QStringLiteral("settingsSaveTimer"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(delayMs);
    connect(m_timer, &QTimer::timeout, this, &SettingsSaver::saveIfChanged);
}

void SettingsSaver::changed()
{
    // Each change starts the wait anew: a window being dragged is written once it rests.
    m_timer->start();
}

void SettingsSaver::saveIfChanged()
{
    m_timer->stop();
    const QByteArray contents = m_contents();
    if (contents != m_saved)
        write(contents);
}

void SettingsSaver::save()
{
    m_timer->stop();
    write(m_contents());
}

void SettingsSaver::write(const QByteArray &contents)
{
    // A failed write leaves the old text recorded, so the next change tries again.
    if (core::writeSettingsFile(m_location.fileToWrite(), contents))
        m_saved = contents;
}
