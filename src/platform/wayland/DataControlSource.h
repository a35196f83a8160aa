// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ClipboardBackend.h"
#include "platform/wayland/ClipboardPipe.h"

#include <QString>

#include <functional>

// Content that the program offers on the clipboard, in each of its formats; the compositor
// asks for a format on behalf of a reader, and cancels the source once other content replaced
// it.
template <typename Protocol> class DataControlSource
{
public:
    DataControlSource(typename Protocol::Manager *Manager, const ClipboardBackend::Content &Offered)
        : Handle(Protocol::CreateSource(Manager)), Data(Offered)
    {
        static const typename Protocol::SourceListener listener = {
            [](void *Self, typename Protocol::Source *, const char *Format, int32_t Fd) {
                static_cast<DataControlSource *>(Self)->Send(QString::fromUtf8(Format), Fd);
            },
            [](void *Self, typename Protocol::Source *) {
                auto *source = static_cast<DataControlSource *>(Self);
                if (source->Cancelled)
                    source->Cancelled();
            }};
        Protocol::AddSourceListener(Handle.get(), &listener, this);
        for (const auto &item : Data)
            Protocol::OfferFormat(Handle.get(), item.first.toUtf8().constData());
    }
    DataControlSource(const DataControlSource &) = delete;
    DataControlSource &operator=(const DataControlSource &) = delete;

    typename Protocol::Source *Get() const { return Handle.get(); }
    const ClipboardBackend::Content &Content() const { return Data; }

    // A reader asked for a format (told before the content is written).
    std::function<void(const QString &Format)> Requested;
    // Other content replaced this one: the source is of no more use.
    std::function<void()> Cancelled;

private:
    void Send(const QString &Format, int Fd)
    {
        if (Requested)
            Requested(Format);
        QByteArray bytes;
        for (const auto &[name, value] : Data) {
            if (name == Format) {
                bytes = value;
                break;
            }
        }
        WriteAndClose(Fd, bytes);
    }

    typename Protocol::SourceProxy Handle;
    const ClipboardBackend::Content Data;
};
