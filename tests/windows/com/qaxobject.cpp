#include "qaxobject.h"

QAxObject::Server QAxObject::server;

QAxObject::QAxObject(QObject* parent) : QObject(parent) {}

QAxObject::~QAxObject() = default;

bool QAxObject::setControl(const QString&)
{
    return server.registered;
}

QVariant QAxObject::dynamicCall(const char* function, const QVariant& var1, const QVariant& var2,
                                const QVariant& var3, const QVariant& var4, const QVariant& var5,
                                const QVariant& var6, const QVariant& var7, const QVariant& var8)
{
    QVariantList arguments;
    for (const QVariant* argument : {&var1, &var2, &var3, &var4, &var5, &var6, &var7, &var8}) {
        if (argument->isValid())
            arguments << *argument;
    }
    return dynamicCall(function, arguments);
}

QVariant QAxObject::dynamicCall(const char* function, QList<QVariant>& vars)
{
    return server.answer ? server.answer(*this, QString::fromLatin1(function), vars) : QVariant();
}
