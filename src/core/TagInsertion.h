// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

class TTags;

// The text that inserting tag (GroupKey, TagKey) pastes in place of Selection: the selection
// without its outer line breaks between the tag's opening and closing texts. Shift held adds a
// line break after the opening text (when there is one), after the selection and after the
// closing text. LineBreak is the line break of the program the text goes to: the tag's own line
// breaks (CR LF in the library) become it, and Shift adds it; the selection keeps its own.
QString ComposeTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey, QString Selection,
                            bool Shift, const QString &LineBreak = QStringLiteral("\r\n"));
