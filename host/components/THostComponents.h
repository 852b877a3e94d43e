#pragma once
// The components that the host offers in its own process, for definitions to name by class.

// Makes them known to the object factory; safe to call more than once.
void RegisterHostComponents();
