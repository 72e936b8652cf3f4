/*
 * The constructor binds and listens before it starts the thread, so BaseUrl is valid and clients
 * can connect as soon as it returns. The thread takes one connection at a time, reads the request
 * headers, notes the count and path, then replies and closes, or keeps the socket. Tests read
 * those notes from their own thread, so the count is atomic and the path sits behind a spin lock.
 */
#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests: answers every GET with a fixed status and
// body, or holds every connection open without answering (to make a client time out).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
  public:
    enum class Mode { Answer, Hang };

    explicit LoopbackHttpServer(std::string body = "", int status = 200, Mode mode = Mode::Answer)
        : _body(std::move(body)), _status(status), _mode(mode) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers in parallel tests do not collide;
        // getsockname below reads back the number it chose.
        addr.sin_port = 0;
        bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(_fd, 8);
        socklen_t len = sizeof addr;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() {
        // The thread uses _held and _fd without a lock, so it must be joined before either is
        // closed here. When idle it sees the flag within about 20 ms.
        _stop = true;
        _thread.join();
        for (int c : _held) close(c);
        close(_fd);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int Requests() const { return _requests; }
    std::string LastPath() const {
        std::string p;
        // Spins until the flag is free; the other side holds it only while storing one short
        // string.
        while (_pathLock.test_and_set()) {
        }
        p = _lastPath;
        _pathLock.clear();
        return p;
    }

    // A port on loopback with nothing listening (a refused connection).
    static int ClosedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // Nothing reserves the port after this, so the number should be used right away.
        close(fd);
        return ntohs(addr.sin_port);
    }

  private:
    void Run() {
        while (!_stop) {
            pollfd p{_fd, POLLIN, 0};
            // Waking every 20 ms lets the loop check _stop; a bare accept would block until a
            // client came.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(_fd, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[2048];
            // A request may arrive in pieces, so bytes are gathered until the blank line that ends
            // the headers. A second of silence, a closed connection or an error ends the reading,
            // and whatever has arrived is used.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 1000) <= 0) break;
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            ++_requests;
            size_t sp = request.find(' ');
            while (_pathLock.test_and_set()) {
            }
            // The path is the text between the first two spaces: "GET /x HTTP/1.1" gives "/x".
            // Without any space it is empty.
            _lastPath =
                sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
            _pathLock.clear();
            if (_mode == Mode::Hang) {
                // Stays open until the destructor, so the client sees neither a reply nor a close.
                _held.push_back(c);
                continue;
            }
            std::string reply = "HTTP/1.1 " + std::to_string(_status) +
                                " X\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(_body.size()) + "\r\n\r\n" + _body;
            // With MSG_NOSIGNAL a client that has already gone away causes a failed send, not a
            // SIGPIPE that would end the test process.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    std::string _body;
    int _status;
    Mode _mode;
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    mutable std::atomic_flag _pathLock = ATOMIC_FLAG_INIT;
    std::string _lastPath;
    std::vector<int> _held;
    std::thread _thread;
};
