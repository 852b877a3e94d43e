# Market folders, each listing its own sources.
add_subdirectory(RegnHabit/SearchFrame)
add_subdirectory(KlgdHabit/SearchFrame)
add_subdirectory(MskHabit)
add_subdirectory(MskHabit/SearchFrame)
add_subdirectory(MskHabitRent)
add_subdirectory(MskHabitRent/SearchFrame)
add_subdirectory(SpbHabit)
add_subdirectory(SpbHabit/SearchFrame)
