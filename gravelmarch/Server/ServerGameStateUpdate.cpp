/*
 * Exchanges world snapshots for hero reports during a match. Send opens the exchange with one
 * snapshot to every peer; after that, each acknowledgement reaching Execute first has its hero
 * report applied to the world and is then answered with a snapshot for that sender alone. One
 * SnapshotBuilder serves both paths: it is given the sequence number the client confirmed, or -1
 * for the opening one.
 */
#include "gravelmarch/Server/ServerGameStateUpdate.h"

#include <cmath>

#include "core/LuaLookup.h"
#include "core/Network/ServerConnection.h"
#include "core/Renderer/RenderNode.h"
#include "core/Renderer/Scene.h"
#include "core/Singleton.h"
#include "gravelmarch/Game/IBaseObject.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Protocol/GameStateReport.h"

namespace {

const tessel::LuaKey kNoAnimation("NO_ANIMATION");

constexpr int kLastAnimation = 3;  // idle, move, attack or cast, death

bool IsUsable(const GameStateReport& report)
{
    for (float value : {report.x, report.z, report.facingX, report.facingZ}) {
        if (!std::isfinite(value))
            return false;
    }
    // A facing of no length has no direction (turned into axes it gives NaN).
    if (report.facingX == 0.0f && report.facingZ == 0.0f)
        return false;
    // Indices 0 to 3 are known; a 4, for example, passes only if the scripts' NO_ANIMATION has
    // that value.
    const bool knownAnimation = report.animation >= 0 && report.animation <= kLastAnimation;
    return knownAnimation || report.animation == tessel::GetLuaInt(kNoAnimation);
}

}  // namespace

ServerGameStateUpdate::ServerGameStateUpdate() : ServerMessage("GAMESTATE_UPDATE") {}

void ServerGameStateUpdate::Init(tessel::MessageHandler* owner)
{
    ServerMessage::Init(owner);
    m_builder.RestartTimer();
}

bool ServerGameStateUpdate::Send()
{
    if (m_firstSent)
        return false;
    m_firstSent = true;
    SendParts(m_builder.BuildAndSplit(-1, ConnectedPlayers()), true);
    return true;
}

bool ServerGameStateUpdate::Execute(tessel::Packet& received)
{
    const GameStateReport report = GameStateReport::Read(received.Payload());
    if (report.lastSequence == -1)
        return false;
    // The report is applied first, so the snapshot is built from a world that already holds the
    // hero's reported place.
    ApplyHeroReport(report);
    SendParts(m_builder.BuildAndSplit(report.lastSequence, ConnectedPlayers()), false);
    return true;
}

void ServerGameStateUpdate::ApplyHeroReport(const GameStateReport& report)
{
    const std::int8_t sender = SenderPeer();
    ObjectManager& objects = tessel::Singleton<ObjectManager>::Instance();
    if (!report.HasHero() || sender < 0 || report.heroId != objects.GetHeroIDByPlayer(sender) || !IsUsable(report))
        return;
    // The report carries no height, so y is set to 0 here; the scene's ClampNode gets the node
    // last, after position, facing and animation are set.
    objects.SetObjectPosition(report.heroId, math::Vector3(report.x, 0.0f, report.z));
    objects.SetObjectFacing(report.heroId, math::Vector3(report.facingX, 0.0f, report.facingZ));
    IBaseObject* hero = objects.AccessObject(report.heroId);
    if (hero == nullptr)
        return;
    hero->SetAnimation(report.animation);
    if (objects.GetScene() != nullptr && hero->GetRenderNode() != nullptr)
        objects.GetScene()->ClampNode(hero->GetRenderNode());
}

int ServerGameStateUpdate::ConnectedPlayers()
{
    tessel::ServerConnection* server = Server();
    return server != nullptr ? server->GetConnectedCount() : 0;
}

void ServerGameStateUpdate::SendParts(const std::vector<tessel::PacketBuffer>& parts, bool toEveryone)
{
    // Straight to the connection: parts are neither stamped by the handler nor kept for resending.
    for (const tessel::PacketBuffer& part : parts) {
        // The kind's one packet is reused: each part replaces the payload of the part before it,
        // so a part must be sent before the next is set.
        OwnPacket().SetPayload(part);
        if (toEveryone)
            BroadcastPacket();
        else
            SendPacketToSender();
    }
}
