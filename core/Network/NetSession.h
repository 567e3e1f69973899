// One network conversation of a program (a client's connector, browser, lobby or game; the
// server's lobby or match). Its owner polls it once per frame: the poll receives what arrived on
// the session's connection and dispatches every message through the session's handler.
//
// On the server each received message is attributed to the peer whose stream delivered it: the
// packet's slot byte is overwritten with that peer's index, and ServerConnection::GetSenderPeer
// names the same peer while the message is handled, so a kind never trusts a slot the peer wrote.
#pragma once

#include <memory>

#include "core/Network/MessageHandler.h"
#include "core/Network/PacketList.h"

namespace tessel {

class ClientConnection;
class ServerConnection;

class NetSession {
 public:
  NetSession();
  // Shuts down and deletes a handler that Stop did not.
  virtual ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // Takes the connection from the network, creates the handler and fills its registry.
  virtual void Init() = 0;
  // Shuts the handler down, deletes it and drops the connection.
  virtual void Stop() = 0;
  // Receives and dispatches. False when there is no handler, when the client's stream was lost
  // (what it delivered is then dropped), or when a server peer was lost (the other peer's and
  // that peer's messages are still dispatched).
  virtual bool Poll();

  MessageHandler* GetHandler() const { return handler_.get(); }
  ServerConnection* GetServerConnection() const { return serverConnection_; }
  ClientConnection* GetClientConnection() const { return clientConnection_; }

 protected:
  void SetHandler(std::unique_ptr<MessageHandler> handler) { handler_ = std::move(handler); }
  // Shutdown, then delete: the usual body of a Stop.
  void DeleteHandler();
  void SetServerConnection(ServerConnection* connection) { serverConnection_ = connection; }
  void SetClientConnection(ClientConnection* connection) { clientConnection_ = connection; }
  // The usual first step of an Init: the connection the program's network holds (null when it
  // holds none).
  void UseNetworkServerConnection();
  void UseNetworkClientConnection();
  // False once the session has refused what its peer sent: the rest of what arrived in the same
  // poll is then dropped instead of dispatched.
  virtual bool KeepsDispatching() const { return true; }

 private:
  bool PollServer();
  bool PollClient();
  // Dispatches in order, stopping at an unparsed packet or once the peer's slot has been freed.
  void DispatchFromPeer(int8_t peer, PacketList& list);

  ServerConnection* serverConnection_ = nullptr;
  ClientConnection* clientConnection_ = nullptr;
  std::unique_ptr<MessageHandler> handler_;
};

}  // namespace tessel
