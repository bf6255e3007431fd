"""The content library: what every chapter's generator builds its tables and pictures with.

tables  the nine tables, their keys and value forms, and writing them into an assets folder
switches named switches per chapter, and the beat switches a chapter hands out
facts    what each written puzzle fixes (read from src/minigames/MiniGameN.facts.json)
world    the chapter: maps, objects, pages, dialog groups, automatic events and beats
art      the registry of picture kinds and the drawing helpers
"""
