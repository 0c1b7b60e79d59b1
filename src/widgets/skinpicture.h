#pragma once

class QString;
class QWidget;

/// Sets up a widget that draws a piece of the skin: named, told of every pointer move
/// (a button down or not), drawing no background of its own, never taking the keyboard
/// (the window's focus sink holds it), and shown to screen readers as the skin's parts.
void prepareSkinPicture(QWidget *widget, const QString &name);
