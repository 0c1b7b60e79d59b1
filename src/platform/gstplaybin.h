#pragma once

#include <QByteArray>
#include <QString>

#include <gst/gst.h>

#include <chrono>
#include <optional>

namespace platform {

/// The text of a GStreamer error message, with the system's reason where it has one.
[[nodiscard]] QString errorText(GstMessage *message);

/// A playbin for the file, restricted to audio, sounding through `sinkDescription`
/// (gst-launch syntax); or nullptr and the reason. Starts GStreamer once per process.
[[nodiscard]] GstElement *makePlaybin(const QByteArray &fileName, const QByteArray &sinkDescription,
                                      QString &reason);

/// Plays the file into `sinkDescription` up to its first sound and lets it go again.
/// Nothing when the file plays, else the reason. Runs on any thread.
[[nodiscard]] std::optional<QString> checkFile(const QByteArray &fileName,
                                               const QByteArray &sinkDescription,
                                               std::chrono::milliseconds timeout);

} // namespace platform
