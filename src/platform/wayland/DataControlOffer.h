// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Content on the clipboard as the compositor announced it: the formats its owner lists, and a
// request for one of them written into a pipe.
template <typename Protocol> class DataControlOffer
{
public:
    explicit DataControlOffer(typename Protocol::Offer *Announced) : Handle(Announced)
    {
        static const typename Protocol::OfferListener listener = {
            [](void *Data, typename Protocol::Offer *, const char *Format) {
                static_cast<DataControlOffer *>(Data)->FormatList << QString::fromUtf8(Format);
            }};
        Protocol::AddOfferListener(Handle.get(), &listener, this);
    }
    DataControlOffer(const DataControlOffer &) = delete;
    DataControlOffer &operator=(const DataControlOffer &) = delete;

    typename Protocol::Offer *Get() const { return Handle.get(); }
    const QStringList &Formats() const { return FormatList; }
    // Asks the owner to write the content in the format to Fd (the write end of a pipe).
    void Receive(const QString &Format, int Fd) const
    {
        Protocol::Receive(Handle.get(), Format.toUtf8().constData(), Fd);
    }

private:
    typename Protocol::OfferProxy Handle;
    QStringList FormatList;
};
