#pragma once
// An entity's serial: a number no other entity has had in this process,
// given when first asked for and let go when the entity is freed. Whoever
// must know an entity again later (a command's record of the texts it took)
// keeps this, not the address: pages free entities by the thousand and the
// block pool hands the same places out again at once. A copy is another
// entity with a serial of its own.

class CEntity;

// 0 for none.
unsigned long long KvEntitySerial(const CEntity* entity);
// The serial the entity was given, 0 when it was never asked for one.
unsigned long long KvFindEntitySerial(const CEntity* entity);
