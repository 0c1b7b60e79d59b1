#pragma once

#include "dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace platform {

/// Answers the open dialog from a queue (empty queue: cancelled) and records every
/// request and message box.
class FakeDialogs final : public Dialogs
{
public:
    std::optional<QString> openFile(QWidget *, const OpenFile &request) override
    {
        requests.append(request);
        if (duringOpen)
            duringOpen();
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
    void error(QWidget *, const QString &text) override
    {
        errors.append(text);
        if (duringMessage)
            duringMessage();
    }
    void information(QWidget *, const QString &text) override
    {
        informations.append(text);
        if (duringMessage)
            duringMessage();
    }

    QList<std::optional<QString>> answers;
    QList<OpenFile> requests;
    QStringList errors;
    QStringList informations;
    /// Runs while the dialog is "open", as a nested event loop would.
    std::function<void()> duringOpen;
    /// Runs while a message box is "open".
    std::function<void()> duringMessage;
};

} // namespace platform
