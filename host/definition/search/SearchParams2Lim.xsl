<?xml version="1.0" encoding="UTF-8"?>
<!-- An order into the data layer's filter, for any market ($fields: the market's table of
     conditions). Every condition that holds a value adds its limits; the marked records of the grid
     are found besides. Values that are no numbers add nothing. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:str="http://exslt.org/strings" extension-element-prefixes="str">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes"/>
  <xsl:variable name="fields" select="/.."/>
  <!-- Looked up once: every range asks for it. -->
  <xsl:variable name="null-meets-name" select="string($fields/field[@kind = 'null-meets']/@name)"/>
  <xsl:variable name="null-meets-switch" select="string(/params/*[local-name() = $null-meets-name])"/>

  <xsl:template match="/params">
    <xsl:variable name="conditions">
      <xsl:apply-templates select="$fields/field" mode="lim">
        <xsl:with-param name="order" select="."/>
      </xsl:apply-templates>
      <xsl:call-template name="aptp"/>
      <xsl:call-template name="placement"/>
      <xsl:call-template name="place-lists"/>
      <xsl:call-template name="area-paths"/>
      <xsl:call-template name="placement-list"/>
    </xsl:variable>
    <lim>
      <xsl:choose>
        <xsl:when test="marked[@grid = '1']/ruid">
          <limit class="DL.BooleanLimit" op="or">
            <limit class="DL.BooleanLimit" op="and"><xsl:copy-of select="$conditions"/></limit>
            <xsl:for-each select="marked[@grid = '1']/ruid[normalize-space() != '']">
              <limit class="DL.StrLimit" field="{$fields/@ruid}" eq="{normalize-space()}" not-null-meets="1"/>
            </xsl:for-each>
          </limit>
        </xsl:when>
        <xsl:otherwise><xsl:copy-of select="$conditions"/></xsl:otherwise>
      </xsl:choose>
    </lim>
  </xsl:template>

  <xsl:template name="not-null-meets">
    <xsl:param name="order"/>
    <xsl:choose>
      <xsl:when test="$null-meets-name != '' and ($null-meets-switch = '1' or $null-meets-switch = 'true')">1</xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="range">
    <xsl:param name="order"/>
    <xsl:param name="class"/>
    <xsl:param name="field"/>
    <xsl:param name="scale" select="1"/>
    <xsl:param name="whole" select="false()"/>
    <xsl:variable name="loText">
      <xsl:call-template name="bound-text">
        <xsl:with-param name="order" select="$order"/><xsl:with-param name="name" select="@name"/><xsl:with-param name="end">min</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="hiText">
      <xsl:call-template name="bound-text">
        <xsl:with-param name="order" select="$order"/><xsl:with-param name="name" select="@name"/><xsl:with-param name="end">max</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="lo" select="number(translate($loText, ',', '.'))"/>
    <xsl:variable name="hi" select="number(translate($hiText, ',', '.'))"/>
    <xsl:variable name="nullName" select="concat(@name, '_null')"/>
    <xsl:variable name="nullSwitch" select="$order/*[local-name() = $nullName]"/>
    <xsl:if test="$lo = $lo or $hi = $hi">
      <limit class="{$class}" field="{$field}">
        <xsl:if test="$lo = $lo">
          <xsl:attribute name="min">
            <xsl:choose>
              <xsl:when test="$whole"><xsl:value-of select="format-number(ceiling($lo), '0')"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="format-number($lo * $scale, '0.######')"/></xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
        </xsl:if>
        <xsl:if test="$hi = $hi">
          <xsl:attribute name="max">
            <xsl:choose>
              <xsl:when test="$whole"><xsl:value-of select="format-number(floor($hi), '0')"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="format-number($hi * $scale, '0.######')"/></xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
        </xsl:if>
        <!-- "<name>_null" lets a record without a value pass this range whatever the order's switch. -->
        <xsl:attribute name="not-null-meets">
          <xsl:choose>
            <xsl:when test="$nullSwitch = '1' or $nullSwitch = 'true'">0</xsl:when>
            <xsl:otherwise>
              <xsl:call-template name="not-null-meets"><xsl:with-param name="order" select="$order"/></xsl:call-template>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </limit>
    </xsl:if>
  </xsl:template>

  <!-- A bound of a range: its own element "<name>_min" or "_max", else "<name>-min" or "-max" as a
       page that opens another for one of its adverts writes it. -->
  <xsl:template name="bound-text">
    <xsl:param name="order"/>
    <xsl:param name="name"/>
    <xsl:param name="end"/>
    <xsl:variable name="ownName" select="concat($name, '_', $end)"/>
    <xsl:variable name="own" select="normalize-space($order/*[local-name() = $ownName])"/>
    <xsl:choose>
      <xsl:when test="$own != ''"><xsl:value-of select="$own"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="linkName" select="concat($name, '-', $end)"/>
        <xsl:value-of select="normalize-space($order/*[local-name() = $linkName])"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="field[@kind = 'int-range']" mode="lim">
    <xsl:param name="order"/>
    <xsl:call-template name="range">
      <xsl:with-param name="order" select="$order"/>
      <xsl:with-param name="class">DL.IntLimit</xsl:with-param>
      <xsl:with-param name="field" select="@data"/>
      <xsl:with-param name="whole" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="field[@kind = 'decimal-range']" mode="lim">
    <xsl:param name="order"/>
    <xsl:call-template name="range">
      <xsl:with-param name="order" select="$order"/>
      <xsl:with-param name="class">DL.FloatLimit</xsl:with-param>
      <xsl:with-param name="field" select="@data"/>
      <!-- A field kept in hundredths has scale="100". -->
      <xsl:with-param name="scale" select="number(concat(@scale, substring('1', 1 div not(@scale))))"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The price field of the order's currency; the frame may count in thousands. -->
  <xsl:template match="field[@kind = 'price']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="unit" select="string($order/@prc-unit)"/>
    <xsl:call-template name="range">
      <xsl:with-param name="order" select="$order"/>
      <xsl:with-param name="class">DL.FloatLimit</xsl:with-param>
      <xsl:with-param name="field">
        <xsl:choose>
          <xsl:when test="$unit = '1'"><xsl:value-of select="@usd"/></xsl:when>
          <xsl:when test="$unit = '2'"><xsl:value-of select="@eur"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="@rur"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="scale">
        <xsl:choose>
          <xsl:when test="$order/@prc-in-thousand = 'true' or $order/@prc-in-thousand = '1'">1000</xsl:when>
          <xsl:otherwise>1</xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="field[@kind = 'item']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="index" select="number($order/*[local-name() = current()/@name])"/>
    <!-- Items with an "index" of their own (below 0) stand apart from those counted by position. -->
    <xsl:copy-of select="item[not(@index)][position() = $index + 1]/* | item[@index = $index]/*"/>
  </xsl:template>

  <xsl:template match="field[@kind = 'check-list']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="ids" select="translate($order/*[local-name() = current()/@name], ' ', '')"/>
    <xsl:variable name="chosen" select="item[contains(concat(',', $ids, ','), concat(',', @id, ','))]"/>
    <xsl:if test="$chosen">
      <xsl:choose>
        <xsl:when test="@data">
          <limit class="DL.IntSetLimit" field="{@data}" not-null-meets="1">
            <xsl:attribute name="values">
              <xsl:for-each select="$chosen">
                <xsl:if test="position() > 1">,</xsl:if>
                <xsl:value-of select="@id"/>
              </xsl:for-each>
            </xsl:attribute>
          </limit>
        </xsl:when>
        <xsl:otherwise>
          <limit class="DL.BooleanLimit" op="or">
            <xsl:for-each select="$chosen">
              <limit class="DL.BooleanLimit" op="and"><xsl:copy-of select="*"/></limit>
            </xsl:for-each>
          </limit>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'flag']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="value" select="$order/*[local-name() = current()/@name]"/>
    <xsl:if test="$value = '1' or $value = 'true'"><xsl:copy-of select="*"/></xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'date']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="since" select="number($order/*[local-name() = current()/@name])"/>
    <xsl:if test="$since = $since">
      <limit class="DL.IntLimit" field="{@data}" min="{format-number($since, '0')}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- Only what first appeared from the searched date on. -->
  <xsl:template match="field[@kind = 'since']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="value" select="$order/*[local-name() = current()/@name]"/>
    <xsl:variable name="since" select="number($order/*[local-name() = $fields/field[@kind = 'date']/@name])"/>
    <xsl:if test="($value = '1' or $value = 'true') and $since = $since">
      <limit class="DL.IntLimit" field="{@data}" min="{format-number($since, '0')}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- One text a line (or after "," or ";"); a record passes that holds any of them. -->
  <xsl:template match="field[@kind = 'text']" mode="lim">
    <xsl:param name="order"/>
    <xsl:variable name="field" select="@data"/>
    <xsl:variable name="parts" select="str:tokenize(string($order/*[local-name() = current()/@name]), '&#10;&#13;,;')[normalize-space() != '']"/>
    <xsl:if test="$parts">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:for-each select="$parts">
          <limit class="DL.StrLimit" field="{$field}" eq="{normalize-space()}" eq-subst-pos="-1" not-null-meets="1"/>
        </xsl:for-each>
      </limit>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field" mode="lim"/>
  <!-- lim="0": the order keeps the condition, another layer of the page filters by it. -->
  <xsl:template match="field[@lim = '0']" mode="lim" priority="10"/>

  <!-- The page's kind: 1 flats, 2 rooms; other kinds take both. -->
  <xsl:template name="aptp">
    <xsl:variable name="kind" select="normalize-space(aptp)"/>
    <xsl:if test="$fields/@aptp and ($kind = '1' or $kind = '2')">
      <limit class="DL.IntLimit" field="{$fields/@aptp}" eq="{$kind}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- A flat at a chosen station, on a chosen street or in a chosen district or town, or (where the
       table names a road field) along a chosen highway, in one of its chosen towns when some are; and
       in a chosen area. -->
  <xsl:template name="placement">
    <xsl:variable name="table" select="$fields/placement"/>
    <xsl:variable name="metro" select="normalize-space(placement/metro/@value)"/>
    <xsl:variable name="street" select="normalize-space(placement/metro/street/@value)"/>
    <xsl:variable name="submoscow" select="normalize-space(placement/submoscow/@value)"/>
    <xsl:variable name="area" select="normalize-space(placement/area)"/>
    <xsl:variable name="road">
      <xsl:if test="$table/@road"><xsl:value-of select="normalize-space(placement/road/@value)"/></xsl:if>
    </xsl:variable>
    <xsl:variable name="road-rgn" select="normalize-space(placement/road/rgn/@value)"/>
    <xsl:if test="$table and ($metro != '' or $street != '' or $submoscow != '' or $road != '')">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:if test="$road != ''">
          <limit class="DL.BooleanLimit" op="and">
            <limit class="DL.IntSetLimit" field="{$table/@road}" values="{$road}" not-null-meets="1"/>
            <xsl:if test="$road-rgn != ''">
              <limit class="DL.IntSetLimit" field="{$table/@road-rgn}" values="{$road-rgn}" not-null-meets="1"/>
            </xsl:if>
          </limit>
        </xsl:if>
        <xsl:if test="$metro != ''">
          <limit class="DL.IntSetLimit" field="{$table/@metro}" values="{$metro}" not-null-meets="1"/>
        </xsl:if>
        <xsl:if test="$street != ''">
          <limit class="DL.IntSetLimit" field="{$table/@street}" values="{$street}" not-null-meets="1"/>
        </xsl:if>
        <xsl:if test="$submoscow != ''">
          <limit class="DL.IntSetLimit" field="{$table/@submoscow}" values="{$submoscow}" not-null-meets="1"/>
        </xsl:if>
      </limit>
    </xsl:if>
    <xsl:if test="$table and $area != ''">
      <limit class="DL.IntSetLimit" field="{$table/@area}" values="{$area}" not-null-meets="1"/>
    </xsl:if>
  </xsl:template>

  <!-- Chosen districts and streets, each a comma list of ids: a record in any of the districts or on
       any of the streets. -->
  <xsl:template name="place-lists">
    <xsl:variable name="table" select="$fields/place-lists"/>
    <xsl:variable name="rgn" select="translate(normalize-space(placement/rgn), ' ', '')"/>
    <xsl:variable name="street" select="translate(normalize-space(placement/street), ' ', '')"/>
    <xsl:if test="$table and ($rgn != '' or $street != '')">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:if test="$rgn != ''">
          <limit class="DL.IntSetLimit" field="{$table/@rgn}" values="{$rgn}" not-null-meets="1"/>
        </xsl:if>
        <xsl:if test="$street != ''">
          <limit class="DL.IntSetLimit" field="{$table/@street}" values="{$street}" not-null-meets="1"/>
        </xsl:if>
      </limit>
    </xsl:if>
  </xsl:template>

  <!-- Chosen areas of a tree, a comma list of id paths ("1-23-456"): a record whose path (ending in
       "-") begins with one of them, so that an area takes in every area below it. -->
  <xsl:template name="area-paths">
    <xsl:variable name="table" select="$fields/area-paths"/>
    <xsl:variable name="paths" select="str:tokenize(string(placement/area), ', ')"/>
    <xsl:if test="$table and $paths">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:for-each select="$paths">
          <xsl:variable name="path" select="normalize-space()"/>
          <xsl:variable name="bare">
            <xsl:choose>
              <xsl:when test="substring($path, string-length($path)) = '-'">
                <xsl:value-of select="substring($path, 1, string-length($path) - 1)"/>
              </xsl:when>
              <xsl:otherwise><xsl:value-of select="$path"/></xsl:otherwise>
            </xsl:choose>
          </xsl:variable>
          <limit class="DL.StrLimit" field="{$table/@field}" eq="{$bare}-" eq-subst-pos="0" not-null-meets="1"/>
        </xsl:for-each>
      </limit>
    </xsl:if>
  </xsl:template>

  <!-- An advert in any of the places of the picker's list: each place is its levels' ids, those
       left empty naming no level. -->
  <xsl:template name="placement-list">
    <xsl:variable name="table" select="$fields/placement-list"/>
    <xsl:variable name="places" select="placement-list/placement[*[normalize-space() != '']]"/>
    <xsl:if test="$table and $places">
      <limit class="DL.BooleanLimit" op="or">
        <xsl:for-each select="$places">
          <limit class="DL.BooleanLimit" op="and">
            <xsl:for-each select="okrug | region | area | place | street">
              <xsl:variable name="id" select="number(normalize-space())"/>
              <xsl:if test="$id = $id">
                <limit class="DL.IntLimit" field="{$table/@*[local-name() = local-name(current())]}"
                       eq="{format-number($id, '0')}" not-null-meets="1"/>
              </xsl:if>
            </xsl:for-each>
          </limit>
        </xsl:for-each>
      </limit>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
