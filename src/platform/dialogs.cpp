#include "dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace platform {

namespace {

/// The filter names a few patterns; every sound format the player knows is listed too,
/// so that a user with an OGG or FLAC alarm can still pick it.
QStringList patternsOf(const QString &patternText)
{
    QStringList patterns;
    const QStringList parts =
        patternText.split(QRegularExpression(QStringLiteral("[\\s,;()]+")), Qt::SkipEmptyParts);
    for (const QString &p : parts)
        patterns.append(p);
    for (const char *extra : {"*.mid", "*.ogg", "*.oga", "*.flac", "*.opus", "*.m4a", "*.aac",
                              "*.wma", "*.aiff", "*.au"}) {
        const QString pattern = QLatin1StringView(extra);
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return patterns;
}

} // namespace

std::optional<QString> QtDialogs::openFile(QWidget *parent, const OpenFile &request)
{
    const qsizetype bar = request.filter.indexOf(u'|');
    const QString description = bar < 0 ? request.filter : request.filter.left(bar);
    const QString patternText = bar < 0 ? QString() : request.filter.mid(bar + 1);

    QFileDialog dialog(parent, QString(), request.initialDir);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    // Qt takes the patterns from the last parentheses and, with the details hidden,
    // shows the description exactly as the program words it.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters({description + u" (" + patternsOf(patternText).join(u' ') + u')',
                           QCoreApplication::translate("Dialogs", "All files (*)")});
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

void QtDialogs::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
}

void QtDialogs::information(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QCoreApplication::applicationName(), text);
}

} // namespace platform
