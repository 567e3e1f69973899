-- The factions a player can choose in the lobby, in the order the lobby lists them. The server
-- sends these names to every client; a client sends back the name its player picked, and the
-- server gives the zombies to exactly "ZOMBIES" and the robots to anything else.
factionList = {
    "ROBOTS",
    "ZOMBIES",
}
