#include "platform/app/BApplication.h"

#include <clocale>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits.h>
#include <unistd.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/ApplicationIcon.h"
#include "platform/qt/ApplicationLook.h"
#include "platform/qt/LooperQueue.h"
#include "platform/storage/BResources.h"

BApplication* be_app = nullptr;

namespace {

// Qt keeps references to argc/argv for the application's lifetime.
int gArgc = 1;
char gArgv0[] = "kolvex";
char* gArgv[] = {gArgv0, nullptr};

constexpr int kConnectTimeoutMs = 1000;
constexpr char kActivateLine[] = "activate\n";

} // namespace

struct BApplication::Private {
    QApplication* ownedQt = nullptr;
    QLocalServer* server = nullptr;
};

BApplication::BApplication(const char* signature)
    : BLooper(signature), fSignature(signature != nullptr ? signature : ""),
      fPrivate(std::make_unique<Private>())
{
    if (be_app != nullptr) {
        std::fprintf(stderr, "BApplication: a second application object in one process\n");
        std::abort();
    }
    be_app = this;
    if (QCoreApplication::instance() == nullptr)
        fPrivate->ownedQt = new QApplication(gArgc, gArgv);
    // Qt takes the user's locale for everything; under pl_PL the C library would then
    // read and write amounts with a comma. Texts stay the user's, numbers stay "1.50".
    std::setlocale(LC_NUMERIC, "C");
    // Windows go away on their own; only an explicit Quit ends the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    if (HandOverToRunningInstance()) {
        delete fPrivate->ownedQt;
        std::exit(0);
    }
    ListenForLaunches();
    InstallApplicationIcon();
    InstallApplicationLook();
    LooperQueue::KickAll();
}

BApplication::~BApplication()
{
    while (!fWindows.empty())
        delete fWindows.back(); // ~BWindow unregisters
    LooperQueue::DeleteQuitLoopers();
    delete fPrivate->server;
    fPrivate->server = nullptr;
    if (be_app == this)
        be_app = nullptr;
    delete fPrivate->ownedQt;
}

std::string BApplication::InstanceSocketName(const char* signature)
{
    std::string name = "kolvex-";
    for (const char* p = signature; p != nullptr && *p != '\0'; p++) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '-' || c == '_';
        name.push_back(plain ? c : '_');
    }
    return name + "-" + std::to_string(getuid());
}

// True when another process of this user runs the same signature and was told to
// come forward.
bool BApplication::HandOverToRunningInstance()
{
    if (fSignature.empty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(InstanceSocketName(fSignature.c_str())));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivateLine);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    // Wait for the answer so the running one has seen us before we go.
    socket.waitForReadyRead(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void BApplication::ListenForLaunches()
{
    if (fSignature.empty())
        return;
    QString name = QString::fromStdString(InstanceSocketName(fSignature.c_str()));
    auto* server = new QLocalServer();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // A socket file left by a process that died: nobody answers on it.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (!probe.waitForConnected(kConnectTimeoutMs)) {
            QLocalServer::removeServer(name);
            server->listen(name);
        }
    }
    if (!server->isListening())
        std::fprintf(stderr, "BApplication: cannot listen on %s: %s\n", qPrintable(name),
                     qPrintable(server->errorString()));
    QObject::connect(server, &QLocalServer::newConnection, server, [this, server]() {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client,
                             &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [this, client]() {
                if (!client->canReadLine())
                    return;
                client->readAll();
                client->write("ok\n");
                client->flush();
                PostMessage(B_SILENT_RELAUNCH);
            });
        }
    });
    fPrivate->server = server;
}

void BApplication::MessageReceived(BMessage* message)
{
    if (message->what != B_SILENT_RELAUNCH) {
        BLooper::MessageReceived(message);
        return;
    }
    for (BWindow* window : fWindows) {
        if (!window->IsHidden())
            window->Activate(true);
    }
}

void BApplication::Run()
{
    fRunning = true;
    QCoreApplication::exec();
    fRunning = false;
    LooperQueue::DeleteQuitLoopers();
}

void BApplication::Quit()
{
    if (fRunning)
        QCoreApplication::exit(0);
}

bool BApplication::QuitRequested()
{
    std::vector<BWindow*> windows = fWindows;
    for (BWindow* window : windows) {
        if (!IsLiveWindow(window))
            continue;
        window->Lock();
        bool agreed = window->QuitRequested();
        window->Unlock();
        if (!agreed)
            return false;
        window->Quit();
    }
    return true;
}

int32 BApplication::CountWindows() const { return int32(fWindows.size()); }

BWindow* BApplication::WindowAt(int32 index) const
{
    if (index < 0 || size_t(index) >= fWindows.size())
        return nullptr;
    return fWindows[size_t(index)];
}

bool BApplication::IsLiveWindow(const BWindow* window) const
{
    return window != nullptr && std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end();
}

std::string BApplication::ExecutableFolder() const
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string full(path, size_t(length));
    size_t slash = full.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : full.substr(0, slash);
}

BResources* BApplication::AppResources()
{
    static BResources resources;
    return &resources;
}

void BApplication::RegisterWindow(BWindow* window)
{
    if (window != nullptr && !IsLiveWindow(window))
        fWindows.push_back(window);
}

void BApplication::UnregisterWindow(BWindow* window)
{
    fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
}
