\version "2.24.0"
% Game track 9, "決戦" (music/track11.ogg): a battle at a home base, the decisive battle; epic.
% C minor, 4/4, crotchet = 100. Brass section, choir, strings, cellos in quavers, timpani, drums.
% Form: intro (a timpani roll and the cellos, from silence) – A (brass) – B (strings over the
% choir) – A (all) – B (strings and brass) – a bridge of drums and cellos – coda: the last chord
% is cut off and the timpani roll of the opening is left, fading.

global = { \key c \minor \time 4/4 \tempo 4 = 100 \partial 4 r4 }

themeA = \relative c'' {
  c2. g4 | c4 d ees f | g2 f4 ees | d2. g,4 | ees'2. d4 | c4 bes aes g | aes4 g f d | g1 |
}
themeB = \relative c'' {
  ees1 | f2 g | aes1 | g1 | c2 bes | aes2 g | f2 d | g1 |
}
changesA = \chordmode { c1:m c1:m c1:m g1 aes1 aes1 f1:m g1 }
changesB = \chordmode { aes1 bes1 f1:m c1:m aes1 ees1 f2:m g2 g1 }
% The cellos' figure on C: root and fifth only, so that it fits every chord it is moved to.
fig = { c8 g, c g, c g, c g, | }
figA = { \fig \fig \fig \transpose c g, \fig \transpose c aes, { \fig \fig } \transpose c f, \fig \transpose c g, \fig }
figB = { \transpose c aes, \fig \transpose c bes, \fig \transpose c f, \fig \fig
         \transpose c aes, \fig \transpose c ees \fig \transpose c f, \fig \transpose c g, \fig }
hit = \drummode { <bd cymc>4 r r2 | }
march = \drummode { bd4 r8 sn8 bd4 sn8 sn | }
roll = \drummode { sn16 sn sn sn sn sn sn sn sn sn sn sn sn sn sn sn | }

brass = {
  R1*4
  <>\f \themeA
  R1*8
  <>\ff \themeA
  <>\f \themeB
  R1*4
  \relative c' { <c ees g>1\ff | R1*3 | r2. }
}

strings = {
  R1*4
  R1*8
  <>\f \themeB
  R1*8
  <>\ff \themeB
  R1*4
  R1*4 | r2.
}

choir = {
  R1*4
  \chordmode { \changesA \changesB \changesA \changesB }
  \chordmode { c1:m\mf c1:m aes1 g1 c1:m\f } R1*3 r2.
}

cello = {
  <>\p \fig \fig \fig \transpose c g, \fig
  <>\f \figA \figB \figA \figB
  \fig \fig \transpose c aes, \fig \transpose c g, \fig
  c4\ff r r2 | R1*3 | r2.
}

timpani = \relative c {
  \repeat tremolo 16 c16\pp\< | \repeat tremolo 16 c16 | \repeat tremolo 16 g16 | g4\f g8 g g4 r |
  \repeat unfold 4 { c4\f r r2 | R1*2 | g4 g8 g g4 r | c4 r r2 | R1*2 | g4 g8 g g4 g | }
  c4\f c8 c g4 g | c4 c8 c g4 g | aes4 aes8 aes g4 g | g8 g g g g4 r |
  c4\ff r r2 | \repeat tremolo 16 c16\p | \repeat tremolo 16 c16\pp | R1 | r2.
}

kit = \drummode {
  R1*4
  \repeat unfold 2 { \hit \march \march \march \hit \march \march \roll }
  \repeat unfold 2 { \hit \march \march \march \hit \march \march \roll }
  \march \march \march \roll
  <bd cymc>4\ff r r2 | R1*3 | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "brass section" } { \global \brass }
    \new Staff \with { midiInstrument = "string ensemble 1" } { \global \strings }
    \new Staff \with { midiInstrument = "choir aahs" midiMaximumVolume = #0.65 } { \global \choir }
    \new Staff \with { midiInstrument = "cello" midiMaximumVolume = #0.8 } { \clef bass \global \cello }
    \new Staff \with { midiInstrument = "timpani" } { \clef bass \global \timpani }
    \new DrumStaff \with { midiMaximumVolume = #0.75 } { \global \kit }
  >>
  \midi { }
}
