#pragma once

/// Every hint of the program looks and waits the same: black on white, 400 ms before it
/// shows (each hinted widget stays 25 s on screen through its own tooltip duration).
/// Sets this for the whole application; setting it again changes nothing.
void applyHintSettings();
