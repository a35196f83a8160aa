// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;

// Runs Dialog modally, and closes what it left open: a file dialog accepted while the
// completion list of its name field was showing leaves that list as the application's popup,
// which then takes every key meant for the window underneath until the user clicks.
int RunModal(QDialog &Dialog);
