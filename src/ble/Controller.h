#pragma once
// The app's one BLE link to a robot. (A first form: it keeps the link state and logs what
// would be written; scanning and connection come with the radio backends.)

#include <QByteArray>
#include <QObject>
#include <QStringList>

class Controller : public QObject {
    Q_OBJECT
public:
    Controller();
    ~Controller() override;

    void setup();
    bool isSetup = false;
    void dispose();
    QString getPhoneBleState() const;
    bool autoConnect = false;
    void refreshScan();
    void stopRefreshScan();
    void scanForPeripherals();
    void stopScan();
    void disable();
    void writeCharacteristic(const QString& str);

    QByteArray BleData;
    QStringList bleList;

Q_SIGNALS:
    // Every text handed to writeCharacteristic, before the link decides whether it goes out.
    void writeRequested(const QString& text);
};
