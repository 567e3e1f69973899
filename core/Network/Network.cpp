/*
 * Creates and deletes the program's two connections on request and tears everything down once,
 * however often Shutdown runs.
 */
#include "core/Network/Network.h"

#include "core/Network/ClientConnection.h"
#include "core/Network/ServerConnection.h"
#include "platform/net/Socket.h"

namespace tessel {

Network::Network() = default;

Network::~Network() { Shutdown(); }

void Network::Init() {
  // POSIX sockets need no start-up; the broadcast address is set from construction (or a setting).
  initialised_ = true;
}

void Network::Shutdown() {
  if (!initialised_) return;
  // The connections go first, so they close their own sockets while the handles are still theirs;
  // CloseAllSockets then takes what remains.
  DestroyServerConnection();
  DestroyClientConnection();
  platform::net::CloseAllSockets();
  initialised_ = false;
}

void Network::CreateClientConnection() {
  if (initialised_ && !client_) client_ = new ClientConnection();
}

void Network::DestroyClientConnection() {
  delete client_;
  // Null lets a later Create succeed and makes a second destroy harmless.
  client_ = nullptr;
}

void Network::CreateServerConnection() {
  if (initialised_ && !server_) server_ = new ServerConnection();
}

void Network::DestroyServerConnection() {
  delete server_;
  server_ = nullptr;
}

}  // namespace tessel
