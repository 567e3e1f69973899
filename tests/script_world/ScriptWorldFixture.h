#pragma once
// A live world for walking the script interface: one object of each of the ten unit types, a main base, an owned
// and a neutral energy node, each made by the registry from its initialiser, on a flat ground, one server tick
// old; and one projectile of each of the eight classes, each kept as its initialiser was handed it. Scripts find
// them in the Lua tables o (objects by class name), id (their ids) and p (projectiles by class name).
#include "projectiles/ProjectileFixture.h"

#include "core/LuaLookup.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/EnergyNode.h"
#include "gravelmarch/Game/FormationManager.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/Projectile.h"
#include "gravelmarch/Game/ProjectileHoming.h"
#include "gravelmarch/Game/ProjectileSpellEMP.h"
#include "gravelmarch/Game/ProjectileSpellMeteor.h"
#include "gravelmarch/Game/RangedUnit.h"

#include <map>
#include <string>

class ScriptWorldFixture : public ProjectileFixture {
public:
    using UnitsFixture::Formations;

    int Id(const std::string& name) const { return m_ids.at(name); }
    template <class T>
    T* Object(const std::string& name)
    {
        return dynamic_cast<T*>(tessel::Singleton<ObjectManager>::Instance().AccessObject(Id(name)));
    }
    // The projectile of the class, as the registry holds it.
    Projectile* Shot(const std::string& className) const { return m_shots.at(className); }
    // The damage posted for the target and not yet worked off.
    int PostedDamageTo(int targetId) const;
    // The state table the unit or hero runs now.
    std::string StateTableOf(const std::string& name);

protected:
    void SetUp() override;
    // Empties the world and makes it anew.
    void BuildWorld();

private:
    std::map<std::string, int> m_ids;
    std::map<std::string, Projectile*> m_shots;
};
