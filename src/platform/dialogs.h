#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace platform {

/// Modal dialogs. Behind an interface so that tests can answer them.
class Dialogs
{
public:
    struct OpenFile
    {
        QString initialDir;
        QString fileName; ///< the name field's text ("*.mp3")
        QString filter;   ///< "description|patterns"
    };

    virtual ~Dialogs() = default;
    /// Lets the user pick one existing file; nothing when cancelled.
    [[nodiscard]] virtual std::optional<QString> openFile(QWidget *parent, const OpenFile &request) = 0;
    virtual void error(QWidget *parent, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &text) = 0;
};

class QtDialogs final : public Dialogs
{
public:
    [[nodiscard]] std::optional<QString> openFile(QWidget *parent, const OpenFile &request) override;
    void error(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
};

} // namespace platform
