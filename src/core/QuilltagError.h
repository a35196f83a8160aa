// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// An error that ends the command that met it; its message is shown to the user as it stands.
class QuilltagError : public std::runtime_error
{
public:
    explicit QuilltagError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {}

    QString Message;
};

// A file that is a tag file by its magic but cannot be read as one.
class FileFormatError : public QuilltagError
{
public:
    using QuilltagError::QuilltagError;
};

// A file that the system refuses to open, read or write.
class FileAccessError : public QuilltagError
{
public:
    using QuilltagError::QuilltagError;
};
