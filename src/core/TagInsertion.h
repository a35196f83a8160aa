#pragma once

#include <QChar>
#include <QString>

class TTags;

// The text that inserting tag (GroupKey, TagKey) pastes in place of Selection: the selection
// without its outer line breaks between the tag's opening and closing texts. Shift held adds
// CR LF after the opening text (when there is one), after the selection and after the closing
// text.
QString ComposeTagInsertion(const TTags &Tags, QChar GroupKey, QChar TagKey, QString Selection,
                            bool Shift);
