#pragma once

// The part of ActiveQt's COM object wrapper that the request processor uses,
// with the same overloads, so that the processor compiles here as it does on
// Windows and a test can see which overload each call reaches.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class QAxObject : public QObject {
    Q_OBJECT
public:
    explicit QAxObject(QObject* parent = nullptr);
    ~QAxObject() override;

    bool setControl(const QString& control);
    QVariant dynamicCall(const char* function, const QVariant& var1 = QVariant(),
                         const QVariant& var2 = QVariant(), const QVariant& var3 = QVariant(),
                         const QVariant& var4 = QVariant(), const QVariant& var5 = QVariant(),
                         const QVariant& var6 = QVariant(), const QVariant& var7 = QVariant(),
                         const QVariant& var8 = QVariant());
    QVariant dynamicCall(const char* function, QList<QVariant>& vars);

Q_SIGNALS:
    void exception(int code, const QString& source, const QString& description,
                   const QString& help);

public:
    // How the stand-in COM server behaves; set by a test before it makes a processor.
    struct Server {
        bool registered = true;
        // Called with the prototype and the arguments as the server receives
        // them; may raise a COM exception through the object.
        std::function<QVariant(QAxObject& object, const QString& function,
                               const QVariantList& arguments)>
            answer;
    };
    static Server server;

    void raise(const QString& description) { Q_EMIT exception(1, {}, description, {}); }
};
